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
    // Only the message thread's sets need the mark (every change from another thread is the host's);
    // the audio thread touches no thread-local storage here, whose first use in a loaded library allocates.
    std::optional<qv::HostParameterSet> hostSet;

    if (MessageManager::getInstance()->isThisTheMessageThread())
        hostSet.emplace();

    if (! std::isfinite (newValue) || param.getValue() == newValue)
]=])

# Both wrappers include the marker of the host's own parameter sets (src/processor/HostParameterSet.h),
# which the processor reads to keep them out of the undo history.
set(_qv_hostsetinclude_old [=[
#include "../utility/juce_LinuxMessageThread.h"
]=])
set(_qv_hostsetinclude_new "${_qv_hostsetinclude_old}#include \"${PROJECT_SOURCE_DIR}/src/processor/HostParameterSet.h\"\n#include \"${PROJECT_SOURCE_DIR}/src/processor/PublishedLatency.h\"\n")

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

# The host's component handler is for the host's UI thread. On Linux the framework's message thread is that
# thread only while a view has attached the host's run loop; before (no editor open yet) it is a thread of
# the wrapper's own, and JUCE called the handler from there: a restart request for the latency that
# prepare found (made on the host's own thread, inside its call), a dirty mark, an edit the plug-in made
# on its own. JUCE's hosting defers such a call to its message thread, and the plug-in's factory kept the
# host's context (which in JUCE's hosting is the instance's handler too) alive past the instance, so a
# request could run for an instance already deleted.
#
# Now a restart request or dirty mark made during one of the host's calls on its UI thread (processing
# switched on, the handler set, a view made, a parameter read or set, the controller's state set) goes to
# the host before that call returns; one made while a view is attached goes through the message thread,
# which is then the host's. Only what arises on a thread of the plug-in's own while no view is attached (a
# latency change after automation, the crossover interlock's answer to a host's set, with the editor
# closed) still comes from the wrapper's thread: the VST3 interface gives a plug-in on Linux no other way
# to reach the host then, and a host needs the new latency and values. Such a call never overlaps the
# host's withdrawal of the handler or its terminate, and comes never after them. The factory keeps no host context (each instance receives it in
# initialize), and the component lets the host's application go at its termination.
set(_qv_hostthreadstate_old [=[
    void assertHostMessageThread()
    {
        const std::lock_guard<std::mutex> lock { m };
]=])
set(_qv_hostthreadstate_new [=[
    bool isAttached()
    {
        const std::lock_guard<std::mutex> lock { m };
        return state == HostMessageThreadAttached::yes;
    }

    void assertHostMessageThread()
    {
        const std::lock_guard<std::mutex> lock { m };
]=])

set(_qv_hostthreadquery_old [=[
    static void assertHostMessageThread()
    {
        hostMessageThreadState.assertHostMessageThread();
    }
]=])
set(_qv_hostthreadquery_new [=[
    static void assertHostMessageThread()
    {
        hostMessageThreadState.assertHostMessageThread();
    }

    static bool isHostMessageThreadAttached()
    {
        return hostMessageThreadState.isAttached();
    }
]=])

set(_qv_hostthreadhelper_old [=[
static void assertHostMessageThread()
{
   #if JUCE_LINUX || JUCE_BSD
    EventHandler::assertHostMessageThread();
   #else
    JUCE_ASSERT_MESSAGE_THREAD
   #endif
}
]=])
set(_qv_hostthreadhelper_new [=[
static void assertHostMessageThread()
{
   #if JUCE_LINUX || JUCE_BSD
    EventHandler::assertHostMessageThread();
   #else
    JUCE_ASSERT_MESSAGE_THREAD
   #endif
}

static bool qvIsHostUiThread()
{
   #if JUCE_LINUX || JUCE_BSD
    if (! EventHandler::isHostMessageThreadAttached())
        return false;
   #endif

    return MessageManager::getInstance()->isThisTheMessageThread();
}

// Counts, on this thread, the host's calls on its UI thread that hand waiting restart requests over
// when they end.
static int& qvHostUiCallDepth()
{
    static thread_local int depth = 0;
    return depth;
}

]=])

set(_qv_gestures_old [=[
    void beginGesture (Vst::ParamID vstParamId)
    {
        if (! inSetState && MessageManager::getInstance()->isThisTheMessageThread())
            beginEdit (vstParamId);
    }

    void endGesture (Vst::ParamID vstParamId)
    {
        if (! inSetState && MessageManager::getInstance()->isThisTheMessageThread())
            endEdit (vstParamId);
    }

    void paramChanged (Steinberg::int32 parameterIndex, Vst::ParamID vstParamId, double newValue)
    {
        if (inParameterChangedCallback || inSetState)
            return;

        if (MessageManager::getInstance()->isThisTheMessageThread())
        {
]=])
set(_qv_gestures_new [=[
    // Off the host's thread (the wrapper's own, while no view is attached) the handler's calls never
    // overlap the host's withdrawal of the handler or its terminate.
    std::unique_lock<std::mutex> lockHandlerOffHostThread()
    {
        return qvIsHostUiThread() ? std::unique_lock<std::mutex> {} : std::unique_lock<std::mutex> { handlerLock };
    }

    void beginGesture (Vst::ParamID vstParamId)
    {
        if (! inSetState && MessageManager::getInstance()->isThisTheMessageThread())
        {
            const auto lock = lockHandlerOffHostThread();
            beginEdit (vstParamId);
        }
    }

    void endGesture (Vst::ParamID vstParamId)
    {
        if (! inSetState && MessageManager::getInstance()->isThisTheMessageThread())
        {
            const auto lock = lockHandlerOffHostThread();
            endEdit (vstParamId);
        }
    }

    void paramChanged (Steinberg::int32 parameterIndex, Vst::ParamID vstParamId, double newValue)
    {
        if (inParameterChangedCallback || inSetState)
            return;

        if (MessageManager::getInstance()->isThisTheMessageThread())
        {
            const auto lock = lockHandlerOffHostThread();
]=])

set(_qv_restartrequest_old [=[
        if (inSetupProcessing)
            flags &= Vst::kLatencyChanged;

        componentRestarter.restart (flags);
    }
]=])
set(_qv_restartrequest_new [=[
        if (inSetupProcessing)
            flags &= Vst::kLatencyChanged;

        if (flags == 0)
            return;

        if (qvHostUiCallDepth() > 0)
        {
            pendingRestartFlags.fetch_or (flags);
            return;
        }

        componentRestarter.restart (flags);
    }

    // Opened by the host's calls on its UI thread; the outermost hands what waited over when it ends.
    struct HostUiCall
    {
        explicit HostUiCall (JuceVST3EditController& c) : controller (c) { ++qvHostUiCallDepth(); }

        ~HostUiCall()
        {
            if (--qvHostUiCallDepth() == 0)
                controller.deliverPendingRestarts();
        }

        JuceVST3EditController& controller;
    };

    void deliverPendingRestarts()
    {
        if (componentHandler == nullptr)
            return;

        if (const auto flags = pendingRestartFlags.exchange (0); flags != 0)
            callComponentHandler (flags);
    }

    tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* handler) override
    {
        const HostUiCall call { *this };
        const std::lock_guard<std::mutex> lock { handlerLock };

        if (handler == nullptr)
            pendingRestartFlags = 0;

        return EditController::setComponentHandler (handler);
    }

    Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID tag) override
    {
        const HostUiCall call { *this };
        return EditController::getParamNormalized (tag);
    }

    tresult PLUGIN_API setParamNormalized (Vst::ParamID tag, Vst::ParamValue value) override
    {
        const HostUiCall call { *this };
        return EditController::setParamNormalized (tag, value);
    }
]=])

set(_qv_restartcall_old [=[
    void restartComponentOnMessageThread (int32 flags) override
    {
        if ((flags & pluginShouldBeMarkedDirtyFlag) != 0)
]=])
set(_qv_restartcall_new [=[
    std::atomic<int32> pendingRestartFlags { 0 };
    std::mutex handlerLock;   // the handler's calls from the wrapper's thread against its withdrawal

    void restartComponentOnMessageThread (int32 flags) override
    {
        const auto lock = lockHandlerOffHostThread();
        callComponentHandler (flags);
    }

    void callComponentHandler (int32 flags)
    {
        if ((flags & pluginShouldBeMarkedDirtyFlag) != 0)
]=])

set(_qv_controllerterminate_old [=[
        audioProcessor = nullptr;

        return EditController::terminate();
    }
]=])
set(_qv_controllerterminate_new [=[
        pendingRestartFlags = 0;
        audioProcessor = nullptr;

        const std::lock_guard<std::mutex> lock { handlerLock };
        return EditController::terminate();
    }
]=])

set(_qv_createview_old [=[
    IPlugView* PLUGIN_API createView (const char* name) override
    {
        if (auto* pluginInstance = getPluginInstance())
]=])
set(_qv_createview_new [=[
    IPlugView* PLUGIN_API createView (const char* name) override
    {
        const HostUiCall call { *this };

        if (auto* pluginInstance = getPluginInstance())
]=])

set(_qv_componentterminate_old [=[
    tresult PLUGIN_API terminate() override
    {
        getPluginInstance().releaseResources();
        return kResultTrue;
    }
]=])
set(_qv_componentterminate_new [=[
    tresult PLUGIN_API terminate() override
    {
        getPluginInstance().releaseResources();
        host = decltype (host) {};
        return kResultTrue;
    }
]=])

set(_qv_setactive_old [=[
    tresult PLUGIN_API setActive (TBool state) override
    {
        const auto willBeActive = (state != 0);
]=])
set(_qv_setactive_new [=[
    tresult PLUGIN_API setActive (TBool state) override
    {
        // The latency prepare finds goes to the host before this returns.
        std::optional<JuceVST3EditController::HostUiCall> call;

        if (juceVST3EditController != nullptr)
            call.emplace (*juceVST3EditController);

        const auto willBeActive = (state != 0);
]=])

set(_qv_setcomponentstate_old [=[
    tresult PLUGIN_API setComponentState (IBStream* stream) override
    {
]=])
set(_qv_setcomponentstate_new [=[
    tresult PLUGIN_API setComponentState (IBStream* stream) override
    {
        const HostUiCall call { *this };
]=])

set(_qv_factoryhost_old [=[
    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        host.loadFrom (context);

        if (host != nullptr)
        {
            Vst::String128 name;
            host->getName (name);
]=])
set(_qv_factoryhost_new [=[
    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        VSTComSmartPtr<Vst::IHostApplication> hostApplication;
        hostApplication.loadFrom (context);

        if (hostApplication != nullptr)
        {
            Vst::String128 name;
            hostApplication->getName (name);
]=])

# The latency reaches the host through the processor's published copy (src/processor/PublishedLatency.h):
# the framework's own field is a plain int that the plug-in may write on its message thread while the
# host reads it here on its own.
set(_qv_hostlatency_old [=[
        return (Steinberg::uint32) jmax (0, getPluginInstance().getLatencySamples());
]=])
set(_qv_hostlatency_new [=[
        return (Steinberg::uint32) jmax (0, qv::latencyForHost (getPluginInstance()));
]=])

set(_qv_changedlatency_old [=[
            auto latencySamples = pluginInstance->getLatencySamples();
]=])
set(_qv_changedlatency_new [=[
            auto latencySamples = qv::latencyForHost (*pluginInstance);
]=])

set(_qv_installlatency_old [=[
            lastLatencySamples = pluginInstance->getLatencySamples();
]=])
set(_qv_installlatency_new [=[
            lastLatencySamples = qv::latencyForHost (*pluginInstance);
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

qv_replace_checked(_qv_text VST3 vstw ccnk bankfields list comp trailer notify hostsetinclude normalised program flag flagscope
                   runloop vst3pointerhelper vst3pointer hostthreadstate hostthreadquery hostthreadhelper gestures
                   restartrequest restartcall controllerterminate createview componentterminate setactive
                   setcomponentstate factoryhost hostlatency changedlatency installlatency)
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

# A host's set of a parameter is marked as the host's (src/processor/HostParameterSet.h).
set(_qv_vst2hostset_old [=[
    void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)
    {
        if (param.getValue() == newValue)
            return;
]=])
set(_qv_vst2hostset_new [=[
    void setValueAndNotifyIfChanged (AudioProcessorParameter& param, float newValue)
    {
        std::optional<qv::HostParameterSet> hostSet;

        if (MessageManager::getInstance()->isThisTheMessageThread())
            hostSet.emplace();

        if (param.getValue() == newValue)
            return;
]=])

# The latency field of the plug-in's record: the host reads it whenever it likes, and the wrapper writes it
# on whichever thread the latency changed (the plug-in's own message thread for a change the engine found
# while processing). Each store is atomic, as the host tool's reads are.
set(_qv_delayresume_old [=[
            vstEffect.initialDelay = processor->getLatencySamples();

            /** If this plug-in is a synth]=])
set(_qv_delayresume_new [=[
            qvStoreInitialDelay (vstEffect, qv::latencyForHost (*processor));

            /** If this plug-in is a synth]=])

set(_qv_delayupdate_old [=[
                owner.vstEffect.initialDelay = owner.processor->getLatencySamples();
]=])
set(_qv_delayupdate_new [=[
                qvStoreInitialDelay (owner.vstEffect, qv::latencyForHost (*owner.processor));
]=])

set(_qv_delayhelper_old [=[
//==============================================================================
// Ableton Live host specific commands
]=])
set(_qv_delayhelper_new [=[
static void qvStoreInitialDelay (Vst2::AEffect& effect, int samples)
{
   #if defined (__GNUC__)
    __atomic_store_n (&effect.initialDelay, (decltype (effect.initialDelay)) samples, __ATOMIC_RELEASE);
   #else
    effect.initialDelay = (decltype (effect.initialDelay)) samples;
   #endif
}

//==============================================================================
// Ableton Live host specific commands
]=])

# The host closes the editor while one of its pop-ups is modal (the step-wave selector, the colour picker,
# an alert): JUCE only ends the pop-up's modal state and keeps the editor for later, in case a modal loop
# is running under the call. With modal loops off there can be none, and a VST2 host sends no idle calls to
# a closed editor, so "later" came only with the next opening: the pop-up stayed on screen, the editor and
# its timers held the plug-in's message loop still, and the press in the pop-up was never released. The
# editor goes at once, as in the VST3 wrapper, and closes its own pop-ups; another instance's modal window
# is left alone.
set(_qv_editorclose_old [=[
            if (editorComp != nullptr)
            {
                if (auto* modalComponent = Component::getCurrentlyModalComponent())
                {
                    modalComponent->exitModalState (0);

                    if (canDeleteLaterIfModal)
                    {
                        shouldDeleteEditor = true;
                        return;
                    }
                }

                editorComp->detachHostWindow();

                if (auto* ed = editorComp->getEditorComp())
                    processor->editorBeingDeleted (ed);

                editorComp = nullptr;

                // there's some kind of component currently modal, but the host
                // is trying to delete our plugin. You should try to avoid this happening..
                jassert (Component::getCurrentlyModalComponent() == nullptr);
            }
]=])
set(_qv_editorclose_new [=[
            if (editorComp != nullptr)
            {
               #if JUCE_MODAL_LOOPS_PERMITTED
                if (auto* modalComponent = Component::getCurrentlyModalComponent())
                {
                    modalComponent->exitModalState (0);

                    if (canDeleteLaterIfModal)
                    {
                        shouldDeleteEditor = true;
                        return;
                    }
                }
               #else
                ignoreUnused (canDeleteLaterIfModal);
               #endif

                editorComp->detachHostWindow();

                if (auto* ed = editorComp->getEditorComp())
                    processor->editorBeingDeleted (ed);

                editorComp = nullptr;
            }
]=])

qv_replace_checked(_qv_text VST2 hostsetinclude pinlabels statechange vst2pointerhelper vst2pointer vst2hostset
                   delayresume delayupdate delayhelper editorclose)
file(WRITE "${_qv_vst2_wrapper}" "${_qv_text}")

get_target_property(_qv_vst2_sources juce_audio_plugin_client_VST INTERFACE_SOURCES)
list(TRANSFORM _qv_vst2_sources REPLACE "^.*/juce_audio_plugin_client/juce_audio_plugin_client_VST2\\.cpp$"
     "${_qv_client_copy}/juce_audio_plugin_client_VST2.cpp")
set_target_properties(juce_audio_plugin_client_VST PROPERTIES INTERFACE_SOURCES "${_qv_vst2_sources}")
