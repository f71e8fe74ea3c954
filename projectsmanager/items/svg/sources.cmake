px_projects_manager_part(SOURCES
    pxgraphicssvgitem.cpp)
