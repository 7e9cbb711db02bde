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

# This machine's Debian mirror, from its apt sources (deb.debian.org where
# they name none): later releases' packages come from it too.
debian_mirror() {
  local uri
  uri=$(awk '/^URIs:/ && $2 ~ /debian\/?$/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $0 !~ /security/ {
      for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}
