# px_add_translations(): compiles resources/langs/*.ts into <build>/langs once,
# as the target PxTranslations, for whichever program asks first. The programs
# read "./langs" of their working folder and fall back to this one.
function(px_add_translations)
    if(TARGET PxTranslations)
        return()
    endif()
    find_package(Qt5 COMPONENTS LinguistTools QUIET)
    if(NOT Qt5LinguistTools_FOUND)
        message(STATUS "Qt Linguist tools not found: translations are not compiled")
        return()
    endif()
    set(ts_files
        ${PX_RESOURCES_DIR}/langs/PlurexPro_ru.ts
        ${PX_RESOURCES_DIR}/langs/PlurexPro_en.ts
        ${PX_RESOURCES_DIR}/langs/PlurexPro_utl_ru.ts
        ${PX_RESOURCES_DIR}/langs/PlurexPro_utl_en.ts)
    set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/langs)
    qt5_add_translation(qm_files ${ts_files})
    add_custom_target(PxTranslations ALL DEPENDS ${qm_files})
endfunction()

# px_use_translations(<target>): <target> is built after the translations.
function(px_use_translations target)
    px_add_translations()
    if(TARGET PxTranslations)
        add_dependencies(${target} PxTranslations)
    endif()
endfunction()
