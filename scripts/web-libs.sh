#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages of the versions the native
# build uses, into a cache outside the work tree. Each library is built once; its stamp file says so.
# Prints the install prefix on its last line.
set -euo pipefail

cache="${SHADOWSTEP_WEB_CACHE:-$HOME/.cache/shadowstep-web}"
src="$cache/src"
# The page starts no threads, so that any static host can serve it: every library is built without
# shared memory. A new flag set gets a prefix of its own.
flags=""
prefix="$cache/prefix"
builds="$cache/build"
jobs="${JOBS:-8}"
mkdir -p "$src" "$prefix" "$builds" "$prefix/stamps"
# Builds started at the same time share the cache: one builds the libraries, the others wait for it.
exec 9> "$cache/lock"
flock 9

# The source package name and the directory its sources unpack to.
fetch() {
  local package="$1"
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$package" > /dev/null)
    dir=$(find "$src" -maxdepth 1 -type d -name "$2-[0-9]*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "web-libs: could not unpack the source of $package" >&2; exit 1; }
  echo "$dir"
}

cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  [ -f "$prefix/stamps/$name" ] && return 0
  echo "web-libs: building $name" >&2
  local build="$builds/$name"
  rm -rf "$build"
  emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" > "$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >> "$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --install "$build" >> "$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  touch "$prefix/stamps/$name"
}

# zlib's CMake file wants a Windows resource that Debian's source leaves out; its own configure does not.
if [ ! -f "$prefix/stamps/zlib" ]; then
  echo "web-libs: building zlib" >&2
  build="$builds/zlib"
  rm -rf "$build" && cp -r "$(fetch zlib zlib)" "$build"
  (cd "$build" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" &&
     emmake make -j "$jobs" install) \
    > "$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  touch "$prefix/stamps/zlib"
fi
cmake_lib libpng "$(fetch libpng1.6 libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
# libjpeg-turbo's tools do not link for the browser, and its size probe misreads there: only the library
# is built, with the size given.
if [ ! -f "$prefix/stamps/libjpeg" ]; then
  echo "web-libs: building libjpeg" >&2
  dir="$(fetch libjpeg-turbo libjpeg-turbo)"
  build="$builds/libjpeg"
  rm -rf "$build"
  (emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
     -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DSIZE_T=4 -DCMAKE_C_FLAGS="$flags" &&
   cmake --build "$build" -j "$jobs" --target jpeg-static) > "$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  cp "$build/libjpeg.a" "$prefix/lib/"
  cp "$dir/jpeglib.h" "$dir/jerror.h" "$dir/jmorecfg.h" "$build/jconfig.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig" && cp "$build/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/"
  touch "$prefix/stamps/libjpeg"
fi
cmake_lib freetype "$(fetch freetype freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
cmake_lib sdl2 "$(fetch libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
cmake_lib sdl2_ttf "$(fetch libsdl2-ttf libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib sdl2_mixer "$(fetch libsdl2-mixer libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib sdl2_image "$(fetch libsdl2-image libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DZLIB_ROOT="$prefix"
cmake_lib bullet "$(fetch bullet bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
cmake_lib recast "$(fetch recastnavigation recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite's tree makes its one-file amalgamation with its own generator; the library is that file compiled.
if [ ! -f "$prefix/stamps/sqlite" ]; then
  echo "web-libs: building sqlite" >&2
  dir="$(fetch sqlite3 sqlite3)"
  build="$builds/sqlite"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$dir/configure" --disable-tcl > "$build.log" 2>&1 && make sqlite3.c >> "$build.log" 2>&1) ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  emcc -O2 $flags -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$prefix/include/"
  touch "$prefix/stamps/sqlite"
fi

# FFmpeg for the house-ad video: the picture decoders and containers house ads come in, nothing that
# encodes, filters or reaches the network; plain C, as the page has no SIMD or threads to offer it.
if [ ! -f "$prefix/stamps/ffmpeg" ]; then
  echo "web-libs: building ffmpeg" >&2
  dir="$(fetch ffmpeg ffmpeg)"
  build="$builds/ffmpeg"
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && emconfigure "$dir/configure" --prefix="$prefix" --target-os=none --arch=x86_32 \
     --enable-cross-compile --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm \
     --extra-cflags="-O2 $flags" --disable-asm --disable-inline-asm --disable-x86asm --disable-stripping \
     --disable-programs --disable-doc --disable-debug --disable-runtime-cpudetect --disable-autodetect \
     --disable-pthreads --disable-w32threads --disable-os2threads --disable-network --disable-everything \
     --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc \
     --enable-decoder=h264,mpeg4,vp8,vp9,mjpeg \
     --enable-parser=h264,mpeg4video,vp8,vp9,mjpeg \
     --enable-demuxer=mov,matroska,mjpeg --enable-protocol=file &&
   emmake make -j "$jobs" install) > "$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  touch "$prefix/stamps/ffmpeg"
fi

echo "$prefix"
