# Editing, scenario and simple test dialogs.
set(sources
    pxquestiontypebutton.cpp
    pxquestiontypedlg.cpp
    pxpagesizeblock.cpp
    pxselectpagesizedlg.cpp
    pxpagepropertiesdlg.cpp
    pxfontsettingsdlg.cpp
    colorpalette.cpp
    pxfontcolordlg.cpp
    pxitemeffectsdlg.cpp
    pxaddtabledlg.cpp
    pxaddformuladlg.cpp
)

# Scenario dialogs. The project-tree row they copy is header-only and shared with
# the scene tool panels, so only its folder joins the include path.
list(APPEND PX_WIDGETS_INCLUDE_DIRS ${PX_SOURCE_ROOT}/platform/documenttree)
list(APPEND sources
    pxscenariolistitem.cpp
    pxscenarioactiondlg.cpp
    pxscenarioslidedlg.cpp
    # Simple test file, editor and player.
    pxsimpletestfile.cpp
    pxscenariotestdlg.cpp
    pxtestplayerquestionwidget.cpp
    pxtestplayerwidget.cpp
    pxtestplayerwidgetitem.cpp
    pxtestplayerdlg.cpp
)
