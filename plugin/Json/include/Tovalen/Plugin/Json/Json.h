#pragma once
// The JSON document model, its text form and the JSON table store.

#include "Tovalen/Plugin/Json/JArray.h"
#include "Tovalen/Plugin/Json/JCollection.h"
#include "Tovalen/Plugin/Json/JException.h"
#include "Tovalen/Plugin/Json/JLiteDB.h"
#include "Tovalen/Plugin/Json/JObject.h"
#include "Tovalen/Plugin/Json/JReader.h"
#include "Tovalen/Plugin/Json/JToken.h"
#include "Tovalen/Plugin/Json/JValue.h"
#include "Tovalen/Plugin/Json/JWriter.h"
