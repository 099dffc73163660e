#!/bin/sh
# Installs the Debian packages the build needs (the app's layers and fonts
# among them, which kelmo draws pages with); with --tests also what the
# test and benchmark builds add and the light independent readers and
# rasterisers the tests call. Does nothing when all are present.
set -eu

PACKAGES="cmake ninja-build g++ pkg-config zlib1g-dev libdeflate-dev libssl-dev libicu-dev libgtest-dev libgmock-dev"
# kelmo draws pages (convert to PDF and PNG) through the app's graphics and
# text layers: Cairo, the picture libraries, Pango and the project's fonts.
PACKAGES="$PACKAGES libcairo2-dev libpixman-1-dev libpng-dev libjpeg-dev libgif-dev libtiff-dev libfontconfig-dev libfreetype-dev"
PACKAGES="$PACKAGES libpango1.0-dev libharfbuzz-dev libhunspell-dev hunspell-en-us libx11-dev"
# Printing goes through CUPS when its library is there (optional).
PACKAGES="$PACKAGES libcups2-dev"
PACKAGES="$PACKAGES fonts-dejavu-core fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-urw-base35 fonts-opensymbol"
# The GL layer (Platform/GL): EGL and OpenGL ES 2 headers, and Mesa's EGL
# driver, whose surfaceless platform needs no window system or device.
PACKAGES="$PACKAGES libegl-dev libgles-dev libegl-mesa0"
# The web view (HTML through litehtml, PDF through poppler-glib) and the
# movie player (GStreamer); each is optional at configure time.
PACKAGES="$PACKAGES liblitehtml-dev libpoppler-glib-dev libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev"
# The manual page is made from --help at build time.
PACKAGES="$PACKAGES help2man"
if [ "${1:-}" = "--tests" ]; then
  # lld links the test build's programs (CMakeLists.txt).
  PACKAGES="$PACKAGES lld"
  PACKAGES="$PACKAGES ccache libbenchmark-dev libcairo2-dev libpng-dev libjpeg-dev libgif-dev libtiff-dev"
  PACKAGES="$PACKAGES libfontconfig-dev libfreetype-dev libpango1.0-dev libharfbuzz-dev libhunspell-dev hunspell-en-us libx11-dev"
  PACKAGES="$PACKAGES fonts-dejavu-core fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-urw-base35 fonts-opensymbol"
  # The external display's RandR monitors (optional elsewhere).
  PACKAGES="$PACKAGES libxrandr-dev"
  # The installed tree is checked with the desktop's own tools.
  PACKAGES="$PACKAGES desktop-file-utils xdg-utils man-db strace"
  # A minimal window manager, for the lifecycle check (minimise, map).
  PACKAGES="$PACKAGES twm"
  PACKAGES="$PACKAGES libharfbuzz-bin pango1.0-tools python3-fonttools hunspell glslang-tools mesa-utils"
  # A private print server with a PDF printer for the printing checks.
  PACKAGES="$PACKAGES cups-daemon cups-client cups-ipp-utils printer-driver-cups-pdf"
  PACKAGES="$PACKAGES poppler-utils ghostscript librsvg2-bin qpdf libjpeg-turbo-progs python3-pil"
  # The movie player's tests make their clips with gst-launch-1.0 (VP8 and
  # Theora encoders and muxers) and decode them through the same plugins.
  PACKAGES="$PACKAGES gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good"
  PACKAGES="$PACKAGES python3 python3-openpyxl python3-docx python3-msoffcrypto-tool python3-olefile python3-lxml python3-xlrd python3-mpmath python3-babel libxml2-utils clang-format"
fi

# One query for all: each dpkg-query reads the whole status database.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null | awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=""
for p in $PACKAGES; do
  case "$installed" in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
echo "installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
