# The Windows build (cross-compiled with cmake/MinGW-w64-x86_64.cmake): its test programs
# run under Wine, and the third-party code that Debian ships built for Linux only is compiled
# here from its sources, used in place: googletest from /usr/src/googletest (libgtest-dev),
# libebur128, RtAudio and RtMidi from Debian's source packages, unpacked under
# build/third-party by scripts/fetch-windows-sources.sh.

# Optimised as the Linux build is (-O2): at -O3 GCC 12 warns falsely inside libstdc++'s
# strings and stb.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# ctest runs each Windows program through Wine in a prefix of this build tree;
# scripts/windows-tests.sh creates it and keeps the Wine server up on a virtual display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
# Test lists are read when ctest runs, with the Wine server up, never while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# stb (libstb-dev) is header-only: its folder alone, not all of /usr/include, joins the
# Windows build's include path.
set(ORVEL_STB_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${ORVEL_STB_INCLUDE_ROOT})
file(CREATE_LINK /usr/include/stb ${ORVEL_STB_INCLUDE_ROOT}/stb SYMBOLIC)

set(ORVEL_THIRD_PARTY_DIR ${CMAKE_SOURCE_DIR}/build/third-party CACHE PATH
  "Sources unpacked by scripts/fetch-windows-sources.sh")

# The standalone program's audio and MIDI libraries, under the names the Linux build finds them
# by and included as there (<rtaudio/RtAudio.h>, <rtmidi/RtMidi.h>). RtAudio on DirectSound and
# WASAPI (ASIO's SDK is not free, and Debian's source has no ASIO glue), RtMidi on the Windows
# multimedia MIDI API. The system libraries they use are linked from mingw's import
# libraries: the program imports system DLLs only. RtAudio is built for the wide API
# (UNICODE): DirectSound's device names then arrive as UTF-8, not in the ANSI code page.
set(ORVEL_RTAUDIO_DIR ${ORVEL_THIRD_PARTY_DIR}/rtaudio-5.2.0~ds1-2)
set(ORVEL_RTMIDI_DIR ${ORVEL_THIRD_PARTY_DIR}/rtmidi-5.0.0-3)
foreach(source ${ORVEL_RTAUDIO_DIR}/RtAudio.cpp ${ORVEL_RTMIDI_DIR}/RtMidi.cpp)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: run scripts/fetch-windows-sources.sh")
  endif()
endforeach()
set(ORVEL_DEVICE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/device-include)
file(MAKE_DIRECTORY ${ORVEL_DEVICE_INCLUDE_ROOT})
file(CREATE_LINK ${ORVEL_RTAUDIO_DIR} ${ORVEL_DEVICE_INCLUDE_ROOT}/rtaudio SYMBOLIC)
file(CREATE_LINK ${ORVEL_RTMIDI_DIR} ${ORVEL_DEVICE_INCLUDE_ROOT}/rtmidi SYMBOLIC)

# Media Foundation (MFPlat.dll), which only RtAudio's WASAPI resampler calls, is missing on
# Windows N and KN editions without the Media Feature Pack, and a program that imports it
# does not load there at all. It is delay-loaded instead: GNU ld has no --delayload, so
# dlltool makes a delay-import library of the functions RtAudio calls. The DLL loads at the
# first call, and mingw's __delayLoadHelper2 raises an exception when it cannot: a WASAPI
# stream checks that it loads before it starts (app/RtAudioWasapi.cpp).
find_program(ORVEL_DLLTOOL ${ORVEL_MINGW_TRIPLE}-dlltool REQUIRED)
set(ORVEL_MFPLAT_FUNCTIONS MFCreateMediaType MFCreateMemoryBuffer MFCreateSample MFShutdown MFStartup)
list(JOIN ORVEL_MFPLAT_FUNCTIONS "\n" ORVEL_MFPLAT_EXPORTS)
set(ORVEL_MFPLAT_DEF ${CMAKE_BINARY_DIR}/mfplat-delay.def)
file(CONFIGURE OUTPUT ${ORVEL_MFPLAT_DEF} CONTENT "LIBRARY mfplat.dll\nEXPORTS\n${ORVEL_MFPLAT_EXPORTS}\n")
set(ORVEL_MFPLAT_DELAY_LIB ${CMAKE_BINARY_DIR}/libmfplat-delay.a)
add_custom_command(OUTPUT ${ORVEL_MFPLAT_DELAY_LIB}
  COMMAND ${ORVEL_DLLTOOL} --input-def ${ORVEL_MFPLAT_DEF} --dllname mfplat.dll
    --output-delaylib ${ORVEL_MFPLAT_DELAY_LIB}
  DEPENDS ${ORVEL_MFPLAT_DEF}
  COMMENT "Making the delay-import library of mfplat.dll"
  VERBATIM)
add_custom_target(orvel_mfplat_delay_lib DEPENDS ${ORVEL_MFPLAT_DELAY_LIB})
add_library(orvel_mfplat_delay STATIC IMPORTED)
set_target_properties(orvel_mfplat_delay PROPERTIES IMPORTED_LOCATION ${ORVEL_MFPLAT_DELAY_LIB})
add_dependencies(orvel_mfplat_delay orvel_mfplat_delay_lib)

add_library(orvel_rtaudio STATIC EXCLUDE_FROM_ALL ${ORVEL_RTAUDIO_DIR}/RtAudio.cpp)
target_compile_definitions(orvel_rtaudio PUBLIC __WINDOWS_DS__ __WINDOWS_WASAPI__ PRIVATE UNICODE _UNICODE)
target_include_directories(orvel_rtaudio SYSTEM PUBLIC ${ORVEL_DEVICE_INCLUDE_ROOT})
target_compile_options(orvel_rtaudio PRIVATE -w)
target_link_libraries(orvel_rtaudio PUBLIC dsound ole32 winmm ksuser orvel_mfplat_delay mfuuid wmcodecdspuuid uuid)
add_library(PkgConfig::RTAUDIO ALIAS orvel_rtaudio)

add_library(orvel_rtmidi STATIC EXCLUDE_FROM_ALL ${ORVEL_RTMIDI_DIR}/RtMidi.cpp)
target_compile_definitions(orvel_rtmidi PUBLIC __WINDOWS_MM__)
target_include_directories(orvel_rtmidi SYSTEM PUBLIC ${ORVEL_DEVICE_INCLUDE_ROOT})
target_compile_options(orvel_rtmidi PRIVATE -w)
target_link_libraries(orvel_rtmidi PUBLIC winmm)
add_library(PkgConfig::RTMIDI ALIAS orvel_rtmidi)

if(ORVEL_BUILD_TESTS)
  set(ORVEL_GOOGLETEST_DIR /usr/src/googletest/googletest CACHE PATH "googletest's sources (libgtest-dev)")
  if(NOT EXISTS ${ORVEL_GOOGLETEST_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "${ORVEL_GOOGLETEST_DIR} is missing: install libgtest-dev")
  endif()
  # It names its libraries GTest::gtest and GTest::gtest_main, as the Linux build finds them.
  add_subdirectory(${ORVEL_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

  # The reference loudness meter of the engine's tests, under the name the Linux build finds
  # it by.
  set(ORVEL_EBUR128_DIR ${ORVEL_THIRD_PARTY_DIR}/libebur128-1.2.6-1/ebur128)
  if(NOT EXISTS ${ORVEL_EBUR128_DIR}/ebur128.c)
    message(FATAL_ERROR "${ORVEL_EBUR128_DIR} is missing: run scripts/fetch-windows-sources.sh")
  endif()
  add_library(orvel_ebur128 STATIC EXCLUDE_FROM_ALL ${ORVEL_EBUR128_DIR}/ebur128.c)
  target_include_directories(orvel_ebur128 SYSTEM PUBLIC ${ORVEL_EBUR128_DIR} PRIVATE ${ORVEL_EBUR128_DIR}/queue)
  target_compile_options(orvel_ebur128 PRIVATE -w)
  add_library(PkgConfig::EBUR128 ALIAS orvel_ebur128)
endif()
