#pragma once
// The small "measure this field now" buttons beside the panes' distance fields: the field gets
// the focus and then receives the measure key 'D', as if the user had typed "d" there, so that
// the field's own handling measures with the laser meter.

class QWidget;

// Focuses the dialog's control with the id and queues the measure key for the widget that then
// has the focus. Nothing happens when the dialog has no such control.
void FocusAndTriggerMeasure(QWidget* dialog, int controlId);
// The same for a field at hand.
void FocusAndTriggerMeasure(QWidget* field);
