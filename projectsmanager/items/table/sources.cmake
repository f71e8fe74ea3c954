px_projects_manager_part(SOURCES
    pxgraphicstablecellitem.cpp
    pxgraphicstableitem.cpp)
