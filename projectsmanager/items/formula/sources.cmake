px_projects_manager_part(SOURCES
    pxgraphicsformulaitem.cpp
    LINKS QtMmlWidgetLib)
