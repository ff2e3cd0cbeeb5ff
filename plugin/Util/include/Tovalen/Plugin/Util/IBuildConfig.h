#pragma once
// Something that takes the build's configuration document (the game's
// configuration module does).

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Plugin::Util {

class IBuildConfig {
public:
    virtual ~IBuildConfig() = default;
    // data is never null; a missing or malformed document is an empty object.
    virtual void SetConfig(const Json::JObjectPtr& data) = 0;
};

}  // namespace Tovalen::Plugin::Util
