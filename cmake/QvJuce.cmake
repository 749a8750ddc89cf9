# Finds Debian's JUCE package for every target this project builds.
#
# - The package records the pointer size of the machine it was packaged on and refuses 32-bit
#   configurations, although its CMake code and module sources serve any target. The size is hidden
#   from the version check only.
# - MinGW builds compile a copy of the modules with the small patches in cmake/juce-patches applied;
#   the installed modules are never changed. The package's config file is copied beside them with its
#   module folder pointed at the copy.

# The package's config folder, found for the build machine (a cross build searches the target's folders).
function(qv_installed_juce_config_dir out_dir)
    file(GLOB dirs LIST_DIRECTORIES true "/usr/lib/*-linux-gnu/cmake/JUCE-*" "/usr/lib/cmake/JUCE-*")
    if(NOT dirs)
        message(FATAL_ERROR "Debian's JUCE CMake package is missing: install juce-modules-source")
    endif()
    list(GET dirs 0 dir)
    set(${out_dir} "${dir}" PARENT_SCOPE)
endfunction()

function(qv_prepare_patched_juce out_config_dir)
    set(installed_modules "/usr/share/juce/modules")
    set(root "${CMAKE_BINARY_DIR}/juce-patched")
    file(GLOB patches "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-patches/*.patch")
    list(SORT patches)

    # Redo the copy only when a patch changed.
    set(stamp_text "")
    foreach(patch IN LISTS patches)
        file(SHA256 "${patch}" sum)
        string(APPEND stamp_text "${patch} ${sum}\n")
    endforeach()

    set(stamp "${root}/patches.stamp")
    set(old_stamp_text "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" old_stamp_text)
    endif()

    if(NOT old_stamp_text STREQUAL stamp_text OR NOT EXISTS "${root}/modules")
        file(REMOVE_RECURSE "${root}")
        file(MAKE_DIRECTORY "${root}")
        file(COPY "${installed_modules}" DESTINATION "${root}")

        find_program(QV_PATCH_PROGRAM patch REQUIRED)
        foreach(patch IN LISTS patches)
            execute_process(COMMAND "${QV_PATCH_PROGRAM}" -p1 --forward --batch -i "${patch}"
                            WORKING_DIRECTORY "${root}/modules"
                            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "JUCE patch ${patch} does not apply:\n${output}")
            endif()
        endforeach()

        file(WRITE "${stamp}" "${stamp_text}")
    endif()

    qv_installed_juce_config_dir(config_dir)

    set(copied_config "${root}/cmake")
    file(COPY "${config_dir}/" DESTINATION "${copied_config}")
    file(READ "${config_dir}/JUCEConfig.cmake" text)
    string(REPLACE "${installed_modules}" "${root}/modules" text "${text}")
    file(WRITE "${copied_config}/JUCEConfig.cmake" "${text}")

    set(${out_config_dir} "${copied_config}" PARENT_SCOPE)
endfunction()

macro(qv_find_juce)
    set(qv_saved_void_p "${CMAKE_SIZEOF_VOID_P}")
    unset(CMAKE_SIZEOF_VOID_P)

    if(MINGW)
        qv_prepare_patched_juce(qv_juce_config_dir)
        find_package(JUCE CONFIG REQUIRED PATHS "${qv_juce_config_dir}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    elseif(CMAKE_CROSSCOMPILING)
        qv_installed_juce_config_dir(qv_juce_config_dir)
        find_package(JUCE CONFIG REQUIRED PATHS "${qv_juce_config_dir}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    else()
        find_package(JUCE CONFIG REQUIRED)
    endif()

    set(CMAKE_SIZEOF_VOID_P "${qv_saved_void_p}")
    unset(qv_saved_void_p)
endmacro()
