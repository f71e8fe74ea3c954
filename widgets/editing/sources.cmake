# Editing, scenario and simple test dialogs.
set(sources
)
