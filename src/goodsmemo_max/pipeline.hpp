// One pro note harvested: title and body, then the archive's pictures and
// videos.
#pragma once

#include <filesystem>
#include <vector>

#include "goodsmemo/env.hpp"

namespace kx::goodsmemo_max {

using kx::goodsmemo::Env;

struct ProNote {
  std::vector<kx::goodsmemo::Text> texts;       // title, body (non-empty, stripped)
  std::vector<std::filesystem::path> pictures;  // in media order
  std::vector<std::filesystem::path> videos;
};

ProNote process_goodsmemo_max_miniapp(const Env& env);

}  // namespace kx::goodsmemo_max
