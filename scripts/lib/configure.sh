# Sourced by the scripts that build: the shared compiler cache's settings and the one way a
# build folder is configured.
#
#   qm_configure BUILD_DIR [cmake options...]
#
# The build folder reaches the checkout through a link inside it (BUILD_DIR/s), and the
# compiler cache rewrites every path under the build folder to a relative one. Every command
# then reads the same wherever the clone and its build folder are (build/ in the checkout,
# /tmp/anything, a second clone), so they all share one cache. The link's name is one letter
# because the cache writes the shorter of a path through the link ("s/Classes/...") and the
# same path through the real folders ("../Classes/..." from build/ in the checkout), which
# would differ from folder to folder.

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_NOHASHDIR=true
# A miss compiles once: the cache learns the headers from the compiler's dependency file
# instead of running the preprocessor a second time.
export CCACHE_DEPEND=true
# A hit hashes every header the compilation read, the precompiled one (150 MB) included; the
# inode cache keeps each file's hash while the file is unchanged. Two libraries' 56 objects
# from a warm cache: 10.2 s wall and 43 s system CPU without it, 1.5 s and 3 s with it.
export CCACHE_INODECACHE=true
# Room for a plain and a sanitized build of the whole tree.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

qm_configure() {
  local dir=$1 checkout
  shift
  checkout=$(pwd -P)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd -P)
  case $checkout/ in
    "$dir"/*) echo "the build folder $dir holds the checkout" >&2; return 2 ;;
  esac
  ln -sfn "$checkout" "$dir/s"
  export CCACHE_BASEDIR="$dir"
  # A folder configured from another source path (by hand, or before the link) starts afresh.
  local fresh=()
  if [ -f "$dir/CMakeCache.txt" ] &&
     ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$dir/s" "$dir/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  cmake "${fresh[@]}" -S "$dir/s" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
