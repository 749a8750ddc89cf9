# JUCE 7.0.5's VST3 wrapper trusts the sizes and offsets inside a state from the host: a VST2 bank record
# read without length checks or at a misaligned address, a chunk-size field below zero, a "VST3" preset
# whose chunk-list offset or chunk entries point anywhere, and a private-data trailer whose size wraps
# around crash the plug-in.
# The wrapper is compiled from a copy in which each of them is checked against the data received; a
# state that fails a check loads nothing. The copy also ignores a parameter value from the host that is
# not finite (the wrapper would clamp an infinity to 0 or 1 and store a NaN in its controller), so the
# previous value stays, its flag for a running setState is atomic (below), and a closed editor leaves the
# host's run loop to the editors still open. Everything else is JUCE's own code.
#
# The VST2 wrapper is compiled from a copy too (its changes are at the end of this file).

set(_qv_client_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_qv_client_copy "${CMAKE_BINARY_DIR}/juce-vst3-wrapper/juce_audio_plugin_client")
set(_qv_wrapper "${_qv_client_copy}/VST3/juce_VST3_Wrapper.cpp")

# Only the two wrappers and the files that include them are copies; the rest of the module is reached
# through links to the installed files. A second copy of a header that both the copy and the installed module
# include would be read twice by a compiler that tells files apart by their identity (clang does).
file(REMOVE_RECURSE "${_qv_client_copy}")
file(MAKE_DIRECTORY "${_qv_client_copy}")
file(GLOB _qv_client_items RELATIVE "${_qv_client_src}" "${_qv_client_src}/*")

foreach(_qv_item IN LISTS _qv_client_items)
    if(_qv_item MATCHES "^(VST3|VST|juce_audio_plugin_client_VST3\\.cpp|juce_audio_plugin_client_VST2\\.cpp)$")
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

# The host's run loops, one entry per attached view. A host may hand every view the same run loop (JUCE's
# hosting does); erasing by value dropped all of its entries when one view closed, and the plug-in's
# windows, timers and messages in the editors still open stopped until another view attached.
set(_qv_runloop_old [=[
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });
]=])
set(_qv_runloop_new [=[
            refreshAttachedEventLoop ([this, runLoop]
            {
                if (const auto entry = hostRunLoops.find (runLoop); entry != hostRunLoops.end())
                    hostRunLoops.erase (entry);
            });
]=])

# Both wrappers, on Linux: the framework keeps one screen position for all the windows it embeds in a host's
# (that of the window it looked at last), so two editors of one size seem to it to lie on each other, and
# the one brought to the front last (opened or clicked last) took the pointer's moves and the wheel over
# the other: another instance's knob lit up and turned, and its editor showed the tooltip. Asked whether a
# point lies in an editor's window while the X server has the pointer in that window, and another editor
# of this plug-in (no pop-up) lies in front of it in the framework's order, the editor comes to the front
# first. The wrapper's window asks from its hitTest, which the framework calls on each pointer event.
set(_qv_pointer_helper [=[
#if JUCE_LINUX || JUCE_BSD
static void qvBringEditorUnderPointerToFront (Component& window, bool (*isEditorWindow) (Component*))
{
    auto& desktop = Desktop::getInstance();
    auto* peer = window.getPeer();
    bool editorInFront = false;

    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);

        if (other == &window)
            break;

        if (! other->isVisible())
            continue;

        if (! isEditorWindow (other))
            return;

        editorInFront = true;
    }

    if (! editorInFront || peer == nullptr)
        return;

    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    bool onThisScreen = false;

    {
        XWindowSystemUtilities::ScopedXLock xLock;
        onThisScreen = X11Symbols::getInstance()->xQueryPointer (XWindowSystem::getInstance()->getDisplay(),
                                                                 (::Window) peer->getNativeHandle(), &root, &child,
                                                                 &rootX, &rootY, &x, &y, &buttons) != False;
    }

    const auto scale = peer->getPlatformScaleFactor();

    if (onThisScreen && x >= 0 && y >= 0 && x < roundToInt (window.getWidth() * scale) && y < roundToInt (window.getHeight() * scale))
        peer->handleBroughtToFront();
}
#endif

]=])

set(_qv_vst3pointerhelper_old [=[
//==============================================================================
class InParameterChangedCallbackSetter
]=])
set(_qv_vst3pointerhelper_new "${_qv_pointer_helper}${_qv_vst3pointerhelper_old}")

set(_qv_vst3pointer_old [=[
                setOpaque (true);
                setBroughtToFrontOnMouseClick (true);
            }
]=])
set(_qv_vst3pointer_new [=[
                setOpaque (true);
                setBroughtToFrontOnMouseClick (true);
            }

           #if JUCE_LINUX || JUCE_BSD
            bool hitTest (int x, int y) override
            {
                qvBringEditorUnderPointerToFront (*this, [] (Component* c) { return dynamic_cast<ContentWrapperComponent*> (c) != nullptr; });
                return Component::hitTest (x, y);
            }
           #endif
]=])

# Replaces each pair's old text with its new one in `text_var`; a text not found fails the configure, so a
# wrapper of another JUCE version is never built half-patched.
function(qv_replace_checked text_var wrapper_name)
    set(text "${${text_var}}")

    foreach(pair IN LISTS ARGN)
        string(FIND "${text}" "${_qv_${pair}_old}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "The ${wrapper_name} wrapper of this JUCE version differs from the one its changes were written for (${pair})")
        endif()
        string(REPLACE "${_qv_${pair}_old}" "${_qv_${pair}_new}" text "${text}")
    endforeach()

    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

qv_replace_checked(_qv_text VST3 vstw ccnk bankfields list comp trailer notify normalised program flag flagscope runloop vst3pointerhelper vst3pointer)
file(WRITE "${_qv_wrapper}" "${_qv_text}")

set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES
    INTERFACE_SOURCES "${_qv_client_copy}/juce_audio_plugin_client_VST3.cpp")

# The VST2 wrapper.
set(_qv_vst2_wrapper "${_qv_client_copy}/VST/juce_VST_Wrapper.cpp")
file(READ "${_qv_vst2_wrapper}" _qv_text)

# A pin's labels: JUCE copies one byte more than each field holds (the interface's length constants count
# the characters, the fields hold them with the terminator), so a name that fills the short label wrote its
# terminator past the host's structure. Each label is cut to its own field, terminator included.
set(_qv_pinlabels_old [=[
            label.copyToUTF8 (properties.label, (size_t) (Vst2::kVstMaxLabelLen + 1));
            label.copyToUTF8 (properties.shortLabel, (size_t) (Vst2::kVstMaxShortLabelLen + 1));
]=])
set(_qv_pinlabels_new [=[
            label.copyToUTF8 (properties.label, sizeof (properties.label));
            label.copyToUTF8 (properties.shortLabel, sizeof (properties.shortLabel));
]=])

# A change of the plug-in's state outside its parameters: the host hears of it as of changed parameter
# information (its display is updated and the project marked as changed); JUCE passed it on to no one.
set(_qv_statechange_old [=[
            if (details.parameterInfoChanged || details.programChanged)
                callbackBits |= audioMasterUpdateDisplayBit;
]=])
set(_qv_statechange_new [=[
            if (details.parameterInfoChanged || details.programChanged || details.nonParameterStateChanged)
                callbackBits |= audioMasterUpdateDisplayBit;
]=])

set(_qv_vst2pointerhelper_old [=[
//==============================================================================
// Ableton Live host specific commands
]=])
set(_qv_vst2pointerhelper_new "${_qv_pointer_helper}${_qv_vst2pointerhelper_old}")

set(_qv_vst2pointer_old [=[
        void paint (Graphics& g) override
        {
            g.fillAll (Colours::black);
        }
]=])
set(_qv_vst2pointer_new [=[
        void paint (Graphics& g) override
        {
            g.fillAll (Colours::black);
        }

       #if JUCE_LINUX || JUCE_BSD
        bool hitTest (int x, int y) override
        {
            qvBringEditorUnderPointerToFront (*this, [] (Component* c) { return dynamic_cast<EditorCompWrapper*> (c) != nullptr; });
            return Component::hitTest (x, y);
        }
       #endif
]=])

qv_replace_checked(_qv_text VST2 pinlabels statechange vst2pointerhelper vst2pointer)
file(WRITE "${_qv_vst2_wrapper}" "${_qv_text}")

get_target_property(_qv_vst2_sources juce_audio_plugin_client_VST INTERFACE_SOURCES)
list(TRANSFORM _qv_vst2_sources REPLACE "^.*/juce_audio_plugin_client/juce_audio_plugin_client_VST2\\.cpp$"
     "${_qv_client_copy}/juce_audio_plugin_client_VST2.cpp")
set_target_properties(juce_audio_plugin_client_VST PROPERTIES INTERFACE_SOURCES "${_qv_vst2_sources}")
