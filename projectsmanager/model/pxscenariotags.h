#pragma once

// Method tags that mark scenario events and actions. The meta-object keeps the tag
// text (QMetaMethod::tag()), so events and actions are found and run by name; the
// compiler sees empty macros.
#ifndef Q_MOC_RUN
#define PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM
#define PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM
#define PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM
#endif
