#pragma once

#include <QList>

class PxAbstractAnswer;

// The one-of-many selection of the single-selection and yes-or-no questions.
namespace PxExclusiveSelection {
// The given answer becomes the only checked one, flag and radio button alike.
void select(const QList<PxAbstractAnswer *> &answers, PxAbstractAnswer *chosen);
}
