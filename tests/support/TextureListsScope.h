// A test's own texture lists made a configuration's the way the program keeps them: registered in
// the manager under the configuration's title, and the configuration made current with them. The
// lists stay the test's; at the end the lists registered under that title before, the configuration
// and profile current before and the games the file look-ups searched come back.
#pragma once

#include <QString>

#include "core/FileLookup.h"
#include "gamedata/GameConfig.h"

class cTextureListsScope {
public:
    cTextureListsScope(GameConfigManager& manager, GameConfig* config, TextureLists* lists)
        : m_manager(manager), m_title(config->Title), m_before(manager.textureListsByTitle.take(m_title)),
          m_current(manager.current), m_profile(manager.currentProfile), m_lookup(Sys_FileLookup().current) {
        manager.textureListsByTitle.insert(m_title, lists);
        manager.makeCurrent(config);
    }
    ~cTextureListsScope() {
        m_manager.textureListsByTitle.remove(m_title);
        if (m_before) m_manager.textureListsByTitle.insert(m_title, m_before);
        m_manager.makeCurrent(m_current);
        m_manager.currentProfile = m_profile;
        Sys_FileLookup().current = m_lookup;
    }
    cTextureListsScope(const cTextureListsScope&) = delete;
    cTextureListsScope& operator=(const cTextureListsScope&) = delete;

private:
    GameConfigManager& m_manager;
    const QString m_title;
    TextureLists* const m_before;
    GameConfig* const m_current;
    const MapProfileRecord* const m_profile;
    GameFolders* const m_lookup;
};
