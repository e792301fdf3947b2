// Python set-up text baked into the module at build time.
#pragma once

#include <string_view>

namespace kx::embedded {
extern const std::string_view chatlens_prelude_imports;
extern const std::string_view chatlens_prelude_records;
extern const std::string_view chatlens_prelude_functions;  // generated from the signature files
}  // namespace kx::embedded
