#!/usr/bin/env bash
# Checks what each folder may include: the core (model/, display/, input/, app/) never
# reaches SDL, and model/ and display/ make no file-system calls of their own (files go
# through platform/files.h). Prints each breach and fails when there is one.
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

system_headers='sys/[a-z_]+\.h|fcntl\.h|unistd\.h|dirent\.h|io\.h|windows\.h|filesystem|fstream'
while IFS= read -r hit; do
  breach "a system header for files: $hit"
done < <(grep -rnE "#include\s*<($system_headers)>" model display 2>/dev/null)

file_calls='\b(fopen|freopen|fdopen|open|openat|fstat|stat|lstat|mkstemp|rename|unlink|remove|fsync|creat)\s*\('
while IFS= read -r hit; do
  breach "a file-system call: $hit"
done < <(grep -rnE "$file_calls" model display --include='*.cpp' --include='*.h' 2>/dev/null \
  | grep -vE ':\s*//')

exit $failed
