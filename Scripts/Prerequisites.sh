#!/bin/sh
# Installs the Debian packages the build needs, only those that are missing.
set -e
Packages="cmake ninja-build g++ python3 libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libfreetype-dev
  fonts-dejavu-core libsdl2-dev libenet-dev libegl-dev libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth"
Missing=""
for Package in $Packages; do
  dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q "install ok installed" || Missing="$Missing $Package"
done
[ -z "$Missing" ] && exit 0
Sudo=""
[ "$(id -u)" -ne 0 ] && Sudo="sudo"
$Sudo apt-get update
DEBIAN_FRONTEND=noninteractive $Sudo apt-get install -y --no-install-recommends $Missing
