#pragma once

class QWidget;

// Gives a dialog the frame of one: a title and a close button, never minimise or maximise
// buttons. A resizable dialog keeps its size grip and its resizable border.
void UseDialogFrame(QWidget* dialog);
