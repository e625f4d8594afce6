/*
 * Defines the shared visibility constants, each wrapping the enum value of the same name.
 */
#include "Layout/Visibility.h"

const EVisibility EVisibility::Visible(EVisibility::EValue::Visible);
const EVisibility EVisibility::Collapsed(EVisibility::EValue::Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::EValue::Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::EValue::HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::EValue::SelfHitTestInvisible);
