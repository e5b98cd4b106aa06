#pragma once
// The contacts add-in's automation class: the family's members plus the
// view of one company's record that the document editor asks for.

#include <QString>

#include "platform/automation.h"

namespace veltrane {

class ContactsAddIn : public platform::SiblingAddIn {
 public:
  using SiblingAddIn::SiblingAddIn;

  // Shows the record of the company with this name (any case) through the
  // UI service and answers 1; 0 when the add-in holds no such company or its
  // data cannot be read. `kind` is not used by this view.
  int CView(const QString& kind, const QString& name);
};

}  // namespace veltrane
