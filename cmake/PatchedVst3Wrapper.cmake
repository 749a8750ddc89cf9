# JUCE 7.0.5's VST3 wrapper trusts the sizes and offsets inside a state from the host: a VST2 bank record
# read without length checks or at a misaligned address, a chunk-size field below zero, a "VST3" preset
# whose chunk-list offset or chunk entries point anywhere, and a private-data trailer whose size wraps
# around crash the plug-in.
# The wrapper is compiled from a copy in which each of them is checked against the data received; a
# state that fails a check loads nothing. The copy also ignores a parameter value from the host that is
# not finite (the wrapper would clamp an infinity to 0 or 1 and store a NaN in its controller), so the
# previous value stays, and its flag for a running setState is atomic (below). Everything else is
# JUCE's own code.

set(_qv_client_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_qv_client_copy "${CMAKE_BINARY_DIR}/juce-vst3-wrapper/juce_audio_plugin_client")
set(_qv_wrapper "${_qv_client_copy}/VST3/juce_VST3_Wrapper.cpp")

# Only the VST3 wrapper and the file that includes it are copies; the rest of the module is reached through
# links to the installed files. A second copy of a header that both the copy and the installed module
# include would be read twice by a compiler that tells files apart by their identity (clang does).
file(REMOVE_RECURSE "${_qv_client_copy}")
file(MAKE_DIRECTORY "${_qv_client_copy}")
file(GLOB _qv_client_items RELATIVE "${_qv_client_src}" "${_qv_client_src}/*")

foreach(_qv_item IN LISTS _qv_client_items)
    if(_qv_item STREQUAL "VST3" OR _qv_item STREQUAL "juce_audio_plugin_client_VST3.cpp")
        file(COPY "${_qv_client_src}/${_qv_item}" DESTINATION "${_qv_client_copy}")
    else()
        file(CREATE_LINK "${_qv_client_src}/${_qv_item}" "${_qv_client_copy}/${_qv_item}" SYMBOLIC)
    endif()
endforeach()

file(READ "${_qv_wrapper}" _qv_text)

# The bank record behind a "VstW" header: the header's own length must lie within the data.
set(_qv_vstw_old [=[
    bool loadVST2VstWBlock (const char* data, int size)
    {
]=])
set(_qv_vstw_new [=[
    bool loadVST2VstWBlock (const char* data, int size)
    {
        if (size < 12)
            return false;

        if (const auto declaredHeader = (int) htonl ((uint32) readUnaligned<int32> (data + 4)); declaredHeader < 0 || declaredHeader > size - 8)
            return false;

]=])

# The bank record: 160 bytes of header, then the chunk, whose size field must not be negative (a larger
# one is cut to the data present further on).
set(_qv_ccnk_old [=[
    bool loadVST2CcnKBlock (const char* data, int size)
    {
]=])
set(_qv_ccnk_new [=[
    bool loadVST2CcnKBlock (const char* data, int size)
    {
        if (size < 160)
            return false;

        if ((int) htonl ((uint32) readUnaligned<int32> (data + 156)) < 0)
            return false;

]=])

# The record's fields are read where they lie: the header length the host gives may put the record at any
# address, and a record read through a struct pointer there is an access of misaligned memory.
set(_qv_bankfields_old [=[
        auto* bank = reinterpret_cast<const Vst2::fxBank*> (data);

        jassert (ByteOrder::bigEndianInt ("CcnK") == htonl ((uint32) bank->chunkMagic));
        jassert (ByteOrder::bigEndianInt ("FBCh") == htonl ((uint32) bank->fxMagic));
        jassert (htonl ((uint32) bank->version) == 1 || htonl ((uint32) bank->version) == 2);
        jassert (JucePlugin_VSTUniqueID == htonl ((uint32) bank->fxID));

        setStateInformation (bank->content.data.chunk,
                             jmin ((int) (size - (bank->content.data.chunk - data)),
                                   (int) htonl ((uint32) bank->content.data.size)));
        return true;
]=])
set(_qv_bankfields_new [=[
        setStateInformation (data + 160, jmin (size - 160, (int) htonl ((uint32) readUnaligned<int32> (data + 156))));
        return true;
]=])

# A "VST3" preset: its chunk list must lie after the 48-byte header and within the data.
set(_qv_list_old [=[
        auto chunkListOffset = (int) ByteOrder::littleEndianInt (data + 40);
        jassert (memcmp (data + chunkListOffset, "List", 4) == 0);
]=])
set(_qv_list_new [=[
        const auto declaredListOffset = (int64) ByteOrder::littleEndianInt64 (data + 40);

        if (declaredListOffset < 48 || declaredListOffset > size - 8 || memcmp (data + declaredListOffset, "List", 4) != 0)
            return false;

        auto chunkListOffset = (int) declaredListOffset;
]=])

# Its chunk entries: offset and size each within the data (their sum may not wrap around).
set(_qv_comp_old [=[
                if (static_cast<uint64> (chunkOffset + chunkSize) > static_cast<uint64> (size))
]=])
set(_qv_comp_new [=[
                if (static_cast<uint64> (chunkOffset) > static_cast<uint64> (size)
                    || static_cast<uint64> (chunkSize) > static_cast<uint64> (size) - static_cast<uint64> (chunkOffset))
]=])

# The private-data trailer: its size must leave room for the zero word before the data, the size
# itself and the identifier.
set(_qv_trailer_old [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
]=])
set(_qv_trailer_new [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                if (const auto overhead = (uint64) (jucePrivDataIdentifierSize + 2 * sizeof (uint64));
                    size < overhead || privateDataSize > size - overhead)
                    return;
]=])

# Host values that are not finite: neither the processor's parameter nor the controller's copy takes them.
set(_qv_notify_old [=[
static void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)
{
    if (param.getValue() == newValue)
]=])
set(_qv_notify_new [=[
static void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)
{
    if (! std::isfinite (newValue) || param.getValue() == newValue)
]=])

set(_qv_normalised_old [=[
        bool setNormalized (Vst::ParamValue v) override
        {
            v = jlimit (0.0, 1.0, v);
]=])
set(_qv_normalised_new [=[
        bool setNormalized (Vst::ParamValue v) override
        {
            if (! std::isfinite (v))
                return false;

            v = jlimit (0.0, 1.0, v);
]=])

set(_qv_program_old [=[
        bool setNormalized (Vst::ParamValue v) override
        {
            const auto programValue = getProgramValueFromNormalised (v);
]=])
set(_qv_program_new [=[
        bool setNormalized (Vst::ParamValue v) override
        {
            if (! std::isfinite (v))
                return false;

            const auto programValue = getProgramValueFromNormalised (v);
]=])

# The flag that tells the controller a host's setState is running, so that the changes the state makes
# are not reported back as edits. The host's thread writes it around setState; the plug-in's message
# thread (a thread of the wrapper's own on Linux) reads it whenever a parameter changes there, a user's
# click or the crossover interlock. As a plain bool that is a data race that no plug-in code can order:
# the host writes it before any of the plug-in's code runs.
set(_qv_flag_old [=[
    bool inSetState = false;
]=])
set(_qv_flag_new [=[
    std::atomic<bool> inSetState { false };
]=])

set(_qv_flagscope_old [=[
        bool unusedState = false;
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const ScopedValueSetter<bool> scope (flagToSet, true);
]=])
set(_qv_flagscope_new [=[
        std::atomic<bool> unusedState { false };
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const auto wasInSetState = flagToSet.exchange (true);
        const ScopeGuard restoreFlag { [&] { flagToSet = wasInSetState; } };
]=])

foreach(_qv_pair vstw ccnk bankfields list comp trailer notify normalised program flag flagscope)
    string(FIND "${_qv_text}" "${_qv_${_qv_pair}_old}" _qv_at)
    if(_qv_at EQUAL -1)
        message(FATAL_ERROR "The VST3 wrapper of this JUCE version differs from the one the state checks were written for (${_qv_pair})")
    endif()
    string(REPLACE "${_qv_${_qv_pair}_old}" "${_qv_${_qv_pair}_new}" _qv_text "${_qv_text}")
endforeach()

file(WRITE "${_qv_wrapper}" "${_qv_text}")

set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES
    INTERFACE_SOURCES "${_qv_client_copy}/juce_audio_plugin_client_VST3.cpp")
