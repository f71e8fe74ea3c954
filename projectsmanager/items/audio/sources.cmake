# The audio player item and the small icon button that page items draw themselves.
find_package(Phonon4Qt5 REQUIRED)
# Callers of the library outside this folder include the audio item's header too.
get_target_property(px_global Phonon::phonon4qt5 IMPORTED_GLOBAL)
if(NOT px_global)
    set_target_properties(Phonon::phonon4qt5 PROPERTIES IMPORTED_GLOBAL TRUE)
endif()

px_projects_manager_part(SOURCES
    pxgraphicspromenubutton.cpp
    pxgraphicsaudioplayitem.cpp
    LINKS Phonon::phonon4qt5)
