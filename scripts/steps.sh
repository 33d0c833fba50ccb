# Shared by ./play.sh and ./test.sh: each step says what it does in a few lines,
# and a failed one shows the tail of what failed. Source it; it defines:
#   configure DIR ARGS...   cmake's configure step into DIR, unless it was done
#   build DIR ARGS...       cmake's build, as "build: 10 %" ... lines
run_step() {  # WHAT COMMAND...: the command's output kept, shown only when it fails
  local what=$1 log status
  shift
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then status=0; else status=$?; fi
  if [ "$status" -ne 0 ]; then
    echo "$what failed; its last lines:" >&2
    tail -n 30 "$log" >&2
  fi
  rm -f "$log"
  return "$status"
}

configure() {  # once: a configured tree reconfigures itself when a build file changes
  local dir=$1
  shift
  [ -f "$dir/CMakeCache.txt" ] && return 0
  echo "Configuring $dir"
  run_step "configuring $dir" cmake -S . -B "$dir" "$@"
}

build() {
  local dir=$1 log status started=$SECONDS
  shift
  log=$(mktemp)
  echo "Building $dir on $(nproc) cores"
  if cmake --build "$dir" -j"$(nproc)" "$@" 2>&1 | tee "$log" |
    awk '/^\[ *[0-9]+%\]/ { p = int(substr($0, 2, 3) / 10) * 10
                            if (p > last) { printf "build: %d %%\n", p; fflush(); last = p } }'; then
    status=0
  else
    status=${PIPESTATUS[0]}
  fi
  if [ "$status" -ne 0 ]; then
    echo "building $dir failed; its last lines:" >&2
    grep -v '^\[ *[0-9]*%\]' "$log" | tail -n 30 >&2
  else
    echo "built in $((SECONDS - started)) s"
  fi
  rm -f "$log"
  return "$status"
}
