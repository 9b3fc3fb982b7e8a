#!/usr/bin/env bash
# Installs the Debian packages that are missing: those of tools/packages.txt
# (building and playing); with --tests also those of tools/packages-test.txt;
# with a list file given (tools/packages-web.txt), those of that list.
# Idempotent: runs apt-get (and its update) only when something must be installed.
# apt-get's own output goes to build/install-deps.log and is shown when it fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/packages.txt")
what="building and playing"
case ${1:-} in
  "") ;;
  --tests)
    lists+=("$here/packages-test.txt")
    what="building and testing"
    ;;
  *)
    lists=("$1")
    what="$(basename "$1")"
    ;;
esac
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < <(cat "${lists[@]}")
[[ ${#missing[@]} -eq 0 ]] && exit 0
log="$here/../build/install-deps.log"
mkdir -p "$(dirname "$log")"
echo "Installing ${#missing[@]} Debian packages for $what: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -q &&
       "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "install-deps: apt-get failed (the whole output is in $log)" >&2
  exit 1
fi
