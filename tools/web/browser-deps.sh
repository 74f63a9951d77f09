#!/usr/bin/env bash
# Installs what the browser test drives the page with, and prints the folder of node modules that
# holds playwright-core (for NODE_PATH):
#   - Debian's chromium, nodejs and npm, with apt-get when their commands are missing (sudo only
#     when not root);
#   - playwright-core from npm, at the version pinned below, into a folder of the web cache
#     ($RS_WEB_CACHE, by default ~/.cache/railstrike-web) shared by every clone. Only its
#     DevTools client is used: it downloads no browser, the test starts Debian's chromium.
# Idempotent: a second run installs nothing and returns at once.
set -euo pipefail

PLAYWRIGHT_VERSION=1.66.1

say() { echo "browser-deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

# By command, not by package: a machine's node may come from another packaging that bundles npm
# (and conflicts with Debian's npm package).
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  fi
fi

cache="${RS_WEB_CACHE:-${HOME:-/nonexistent}/.cache/railstrike-web}"
folder="$cache/node-playwright-core-$PLAYWRIGHT_VERSION"
modules="$folder/node_modules"
if [ -f "$folder/.complete" ]; then
  echo "$modules"
  exit 0
fi

mkdir -p "$cache" || die "cannot make the cache folder $cache"
# Two clones installing at once: the second waits and then finds the first one's folder.
exec 9>"$cache/.node.lock"
flock 9
if [ ! -f "$folder/.complete" ]; then
  rm -rf "$folder"
  staging="$(mktemp -d "$cache/.node-XXXXXX")"
  trap 'rm -rf "$staging"' EXIT
  say "installing playwright-core $PLAYWRIGHT_VERSION into $folder"
  npm install --prefix "$staging" --no-audit --no-fund --no-save --ignore-scripts \
    "playwright-core@$PLAYWRIGHT_VERSION" >&2 || die "npm could not install playwright-core"
  [ -f "$staging/node_modules/playwright-core/package.json" ] ||
    die "npm left no playwright-core in $staging"
  touch "$staging/.complete"
  mv "$staging" "$folder"
  trap - EXIT
fi
echo "$modules"
