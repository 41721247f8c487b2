#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks what each folder may include (docs/architecture.md): the core (model/, display/,
# input/, app/) and the converter (codecs/, convert/) never reach a backend's own headers,
# SDL only where a codec needs it, each layer includes only the layers below it, codecs/
# reaches display/ only for its colours, and none of them makes file-system calls of its
# own (files go through platform/files.h). Prints each breach and fails when there is one.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 2

failed=0
breach() {
  echo "check-layers: $1" >&2
  failed=1
}

while IFS= read -r hit; do
  breach "the core includes SDL: $hit"
done < <(grep -rnE '#include\s*[<"]SDL' model display input app 2>/dev/null)

while IFS= read -r hit; do
  breach "the core or the converter includes a backend: $hit"
done < <(grep -rnE '#include\s*"platform/(sdl|scripted|posix|windows|web)/' model display input app \
  codecs convert 2>/dev/null)

# Folder, and the project folders it must not include from.
layers=(
  "model display|input|app"
  "display input|app"
  "input model|display|app"
  "platform model|display|input|app"
  "codecs input|app|convert"
  "convert display|input|app"
)
for entry in "${layers[@]}"; do
  folder=${entry%% *}
  above=${entry##* }
  while IFS= read -r hit; do
    breach "$folder/ includes from a layer above it: $hit"
  # A system's own entry into the program (windows_main.cpp) hands over to app/.
  done < <(grep -rnE "#include\s*\"($above)/" "$folder" 2>/dev/null | grep -vE '^platform/[a-z]+/[a-z]+_main\.cpp:')
done

# The codecs draw nothing: of the display they take only its colours.
while IFS= read -r hit; do
  breach "codecs/ includes more of the display than its colours: $hit"
done < <(grep -rnE '#include\s*"display/' codecs 2>/dev/null | grep -vE '#include\s*"display/colour_mapping\.h"')

# The picture and Spectrum file libraries stay in the codec files that need them and the
# tables of their functions (codecs/*_library.h, bound in codecs/linked/ or codecs/loaded/).
while IFS= read -r hit; do
  breach "SDL outside the picture codec and its library's table: $hit"
done < <(grep -rnE '#include\s*[<"]SDL' codecs convert 2>/dev/null \
  | grep -vE '^codecs/(image_file\.cpp|image_library\.(h|cpp)):')
while IFS= read -r hit; do
  breach "libspectrum outside the snapshot and tape codecs: $hit"
done < <(grep -rnE '#include\s*<libspectrum' codecs convert 2>/dev/null \
  | grep -vE '^codecs/(snapshot\.cpp|snapshot_writer\.cpp|tape\.cpp|spectrum_library\.(h|cpp)):')
# Only the library tables' headers bring the libraries to other codec files.
while IFS= read -r hit; do
  breach "a library's table outside the codecs: $hit"
done < <(grep -rnE '#include\s*"codecs/(image|spectrum)_library\.h"' model display input app platform convert 2>/dev/null)

system_headers='sys/[a-z_]+\.h|fcntl\.h|unistd\.h|dirent\.h|io\.h|windows\.h|filesystem|fstream'
while IFS= read -r hit; do
  breach "a system header for files: $hit"
done < <(grep -rnE "#include\s*<($system_headers)>" model display input app codecs convert 2>/dev/null)

file_calls='\b(fopen|freopen|fdopen|open|openat|fstat|stat|lstat|mkstemp|rename|unlink|remove|fsync|creat)\s*\('
while IFS= read -r hit; do
  breach "a file-system call: $hit"
done < <(grep -rnE "$file_calls|std::filesystem|std::[io]?fstream" model display input app codecs convert \
  --include='*.cpp' --include='*.h' 2>/dev/null | grep -vE ':\s*//')

exit $failed
