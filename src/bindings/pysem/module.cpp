// kestrix._pysem: the Python-semantics layer exposed so that tests can run
// every helper side by side with Python itself.
#include "bindings/common/module_init.hpp"
#include "bindings/pysem/bind_pysem.hpp"

KX_MODULE(_pysem, m) {
  m.doc() = "Python-semantics helpers of the C++ core, exposed for differential tests.";
  kx::bind::bind_text(m);
  kx::bind::bind_regex(m);
  kx::bind::bind_number(m);
  kx::bind::bind_format(m);
}
