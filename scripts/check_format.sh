#!/usr/bin/env bash
# Every C++ file of the repository is as clang-format (with the checked-in .clang-format) writes it.
# Lists the files that differ; fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format > /dev/null || { echo "check_format: clang-format is not installed (scripts/setup.sh --packages)"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
bad=$( (printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 || true) \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "$bad"
  echo "check_format: $(echo "$bad" | wc -l) file(s) differ from .clang-format; run clang-format -i on them"
  exit 1
fi
echo "check_format: ${#files[@]} files match .clang-format"
