# The kernel cache of tests/kernel.sh and tests/kernel_build.sh (sourced):
# MAIN_KERNEL_CACHE, else /var/cache/main-kernels where writable, else
# ~/.cache/main-kernels.
cache_root() {
  if [ -n "${MAIN_KERNEL_CACHE:-}" ]; then
    echo "$MAIN_KERNEL_CACHE"
  elif mkdir -p /var/cache/main-kernels 2>/dev/null && [ -w /var/cache/main-kernels ]; then
    echo /var/cache/main-kernels
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/main-kernels"
  fi
}
