px_projects_manager_part(SOURCES
    pxitemelement.cpp)
