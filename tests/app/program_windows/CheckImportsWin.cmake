# Fails unless every DLL that the Windows program imports is one of those that every edition
# of Windows has. Media Foundation (mfplat.dll), which N and KN editions lack without the Media
# Feature Pack, must not be among them: a program that imports it does not start there. (It
# is delay-loaded: cmake/Windows.cmake.)
# Arguments: -DPROGRAM=<path of the .exe> -DOBJDUMP=<objdump of the mingw-w64 toolchain>.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${table}")
set(imports "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  list(APPEND imports "${dll}")
endforeach()
if(NOT imports)
  message(FATAL_ERROR "no import table found in ${PROGRAM}")
endif()

set(everywhere comctl32.dll dsound.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll opengl32.dll shell32.dll
  user32.dll winmm.dll)
foreach(dll IN LISTS imports)
  if(NOT dll IN_LIST everywhere)
    message(FATAL_ERROR "imports ${dll}, which not every edition of Windows has: ${imports}")
  endif()
endforeach()
message(STATUS "imports: ${imports}")
