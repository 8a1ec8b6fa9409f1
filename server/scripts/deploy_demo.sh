#!/bin/bash
# Registers an account on a running quelda-server and deploys the demonstration card to it, the
# way the program does: card picture, description, then the highlight pictures.
# usage: deploy_demo.sh ROOT_URL BUILD_DIR WORK_DIR [NAME] [PASSWORD]
set -euo pipefail
root=$1 build=$2 work=$3 name=${4:-demo} password=${5:-secret77}
host=$(echo "$root" | sed -E 's#^[a-z]+://([^/:]+).*#\1#')
"$build/server/quelda-server-demo" "$work" "$name" "$password" "$host"
id=$(cat "$work/id") user=$(cat "$work/name")
answer() { sed -e 's/.*<body>//' -e 's/<\/body>.*//'; }
curl -sS "${root}?register=${user}&id=${id}&fc=1" | answer | cut -c1-40; echo
for step in gifimage:card.gif gifinfo:card.info hlight73:hlight73.gif hlight1:hlight1.gif; do
  key=${step%%:*} file=${step#*:}
  got=$(curl -sS -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "@$work/$file" \
        "${root}?${key}=${user}&id=${id}" | answer)
  echo "$key: $got"
  [ "${got:0:${#user}}" = "$user" ] || { echo "deploy step $key failed" >&2; exit 1; }
done
