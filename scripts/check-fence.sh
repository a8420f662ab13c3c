#!/usr/bin/env bash
# The platform fence: only kit/ may include SDL or operating-system headers.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^\s*#\s*include\s*[<"](SDL|SDL2/|unistd\.h|sys/|dirent\.h|fcntl\.h|windows\.h|iconv\.h|pthread\.h|png\.h|vorbis/|ogg/|ft2build\.h)'
hits=$(grep -rnE "$pattern" common shell play enemies archive app 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "Platform headers outside kit/:"
  echo "$hits"
  exit 1
fi
echo "platform fence: ok"
