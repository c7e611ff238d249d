/*
 * Runs QDialog::exec, so showModal returns only after the window closes, and the dialog's result
 * is dropped.
 */
#include "ExecPresenter.h"

#include <QDialog>

namespace tiravel {

void ExecPresenter::showModal(QDialog& window)
{
    window.exec();
}

} // namespace tiravel
