# JUCE 7.0.5's VST3 wrapper reads the VST2 bank record of a state without checking its length, so a
# truncated or corrupt state from a host crashes the plug-in. The wrapper is compiled from a copy with
# two length checks added; everything else is JUCE's own code.

set(_qv_client_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_qv_client_copy "${CMAKE_BINARY_DIR}/juce-vst3-wrapper/juce_audio_plugin_client")
set(_qv_wrapper "${_qv_client_copy}/VST3/juce_VST3_Wrapper.cpp")

file(REMOVE_RECURSE "${_qv_client_copy}")
file(COPY "${_qv_client_src}" DESTINATION "${CMAKE_BINARY_DIR}/juce-vst3-wrapper")
file(READ "${_qv_wrapper}" _qv_text)

set(_qv_vstw_old "    bool loadVST2VstWBlock (const char* data, int size)\n    {\n")
set(_qv_vstw_new "${_qv_vstw_old}        if (size < 12)\n            return false;\n\n        if (const auto declaredHeader = (int) htonl ((uint32) readUnaligned<int32> (data + 4)); declaredHeader < 0 || declaredHeader > size - 8)\n            return false;\n\n")
set(_qv_ccnk_old "    bool loadVST2CcnKBlock (const char* data, int size)\n    {\n")
set(_qv_ccnk_new "${_qv_ccnk_old}        if (size < 160)\n            return false;\n\n")

foreach(_qv_pair "vstw" "ccnk")
    string(FIND "${_qv_text}" "${_qv_${_qv_pair}_old}" _qv_at)
    if(_qv_at EQUAL -1)
        message(FATAL_ERROR "The VST3 wrapper of this JUCE version differs from the one the state checks were written for")
    endif()
    string(REPLACE "${_qv_${_qv_pair}_old}" "${_qv_${_qv_pair}_new}" _qv_text "${_qv_text}")
endforeach()

file(WRITE "${_qv_wrapper}" "${_qv_text}")

set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES
    INTERFACE_SOURCES "${_qv_client_copy}/juce_audio_plugin_client_VST3.cpp")
