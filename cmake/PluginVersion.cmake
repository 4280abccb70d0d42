# The product's version is the plug-in configuration's (kPluginVersion in
# plugin/PluginConfig.h, packed: major in the upper 16 bits, then minor and patch bytes). The
# build reads it there, before project(), for the Windows version blocks and the bundle's
# name: ORVEL_VERSION ("major.minor.patch").
set(ORVEL_PLUGIN_CONFIG ${CMAKE_CURRENT_LIST_DIR}/../plugin/PluginConfig.h)
file(STRINGS ${ORVEL_PLUGIN_CONFIG} ORVEL_VERSION_LINE REGEX "kPluginVersion = 0x[0-9A-Fa-f]+;")
string(REGEX MATCH "0x[0-9A-Fa-f]+" ORVEL_VERSION_PACKED "${ORVEL_VERSION_LINE}")
if(NOT ORVEL_VERSION_PACKED)
  message(FATAL_ERROR "${ORVEL_PLUGIN_CONFIG} holds no kPluginVersion")
endif()
math(EXPR ORVEL_VERSION_MAJOR "${ORVEL_VERSION_PACKED} >> 16")
math(EXPR ORVEL_VERSION_MINOR "(${ORVEL_VERSION_PACKED} >> 8) & 255")
math(EXPR ORVEL_VERSION_PATCH "${ORVEL_VERSION_PACKED} & 255")
set(ORVEL_VERSION ${ORVEL_VERSION_MAJOR}.${ORVEL_VERSION_MINOR}.${ORVEL_VERSION_PATCH})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVEL_PLUGIN_CONFIG})
