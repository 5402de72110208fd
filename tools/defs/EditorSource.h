#pragma once
// The editor source is declared with its kind.

#include "EditorKind.h"
