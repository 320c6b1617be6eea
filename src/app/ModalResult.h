#pragma once
// The results the program's own dialogs close with; a dialog closed by its close box returns
// QDialog::Rejected (0), which each caller maps to the answer that case stands for.

namespace lorventa {

enum ModalResult : int {
  kResultOk = 1,
  kResultCancel = 2,
  kResultYes = 6,
  kResultNo = 7,
  kResultYesToAll = 10
};

}  // namespace lorventa
