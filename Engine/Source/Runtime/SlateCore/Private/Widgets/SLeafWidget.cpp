/*
 * Gives childless widgets one shared, empty child list, never null.
 */
#include "Widgets/SLeafWidget.h"

FChildren* SLeafWidget::GetChildren()
{
	static FNoChildren NoChildren;
	return &NoChildren;
}
