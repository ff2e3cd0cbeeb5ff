#pragma once
// The plugin library's utilities: device clock and time zone, local
// date-times and stamps, self-updating values, texts, lists and asynchronous
// iteration.

#include "Tovalen/Plugin/Util/AutoRestoreValue.h"
#include "Tovalen/Plugin/Util/AutoTimingValue.h"
#include "Tovalen/Plugin/Util/DateTime.h"
#include "Tovalen/Plugin/Util/DateTimeExt.h"
#include "Tovalen/Plugin/Util/DeviceClock.h"
#include "Tovalen/Plugin/Util/ForEachAsync.h"
#include "Tovalen/Plugin/Util/Format.h"
#include "Tovalen/Plugin/Util/IBuildConfig.h"
#include "Tovalen/Plugin/Util/Log.h"
#include "Tovalen/Plugin/Util/TimeZone.h"
#include "Tovalen/Plugin/Util/Utility.h"
