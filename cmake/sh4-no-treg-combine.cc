// A GCC plugin for Debian's g++ 12 for sh4: it turns off the
// sh_treg_combine passes, which take a load for a store of the T bit and
// delete the test of the loaded value before a branch (`if (n) f(n);`
// becomes a bare `bf.s`), at every level above -O0. No option can: the
// passes are the target's own, named only once the options are read.
// Built with the host's g++ against the cross compiler's plugin headers
// (gcc-12-plugin-dev-sh4-linux-gnu) by CMakeLists.txt, and loaded by every
// compile and link of an sh4 build (-fplugin).
#include "gcc-plugin.h"
#include "plugin-version.h"
#include "tree-pass.h"

int plugin_is_GPL_compatible;  // the program's licence (Expat) is

namespace {

void gate(void* gate_status, void*) {
  if (current_pass && current_pass->name &&
      strncmp(current_pass->name, "sh_treg_combine", 15) == 0)
    *static_cast<bool*>(gate_status) = false;
}

}  // namespace

int plugin_init(plugin_name_args* info, plugin_gcc_version* version) {
  if (!plugin_default_version_check(version, &gcc_version)) return 1;
  register_callback(info->base_name, PLUGIN_OVERRIDE_GATE, gate, nullptr);
  return 0;
}
