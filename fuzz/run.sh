#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for a bounded
# time on seeds written by the current code. EW_FUZZ_SECONDS sets the time per
# target (default 20).
set -euo pipefail
EW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_PER_TARGET=${EW_FUZZ_SECONDS:-20}
CLANG=${EW_FUZZ_CXX:-clang++}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! command -v "$CLANG" >/dev/null 2>&1 ||
   ! "$CLANG" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: $CLANG with the libFuzzer runtime is not available here; fuzzing skipped."
  exit 0
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$EW_ROOT" -B "$EW_ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CLANG" -DEMBERWING_FUZZ=ON -DEMBERWING_DESKTOP=OFF -DEMBERWING_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$EW_ROOT/build/fuzz" --parallel "$(nproc)" --target save_reader_fuzz pvp_record_fuzz envelope_reader_fuzz online_reply_fuzz

for target in save_reader_fuzz pvp_record_fuzz envelope_reader_fuzz online_reply_fuzz; do
  corpus="$probe/$target"
  mkdir -p "$corpus"
  EW_FUZZ_WRITE_SEEDS="$corpus" "$EW_ROOT/build/fuzz/fuzz/$target"
  dict=()
  [ -f "$EW_ROOT/fuzz/${target%_fuzz}.dict" ] && dict=(-dict="$EW_ROOT/fuzz/${target%_fuzz}.dict")
  echo "== fuzz $target for ${SECONDS_PER_TARGET}s"
  mkdir -p "$EW_ROOT/build/fuzz/artifacts"
  status=0
  "$EW_ROOT/build/fuzz/fuzz/$target" "${dict[@]}" -max_total_time="$SECONDS_PER_TARGET" -max_len=8192 \
    -artifact_prefix="$EW_ROOT/build/fuzz/artifacts/" -print_final_stats=1 "$corpus" >"$probe/$target.log" 2>&1 ||
    status=$?
  tail -n 8 "$probe/$target.log"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target failed (status $status); the input is in build/fuzz/artifacts/"
    exit 1
  fi
done
echo "== fuzzing found nothing"
