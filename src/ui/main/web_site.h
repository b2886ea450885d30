// Which address "Site Web" opens: the setting GENERAL/WebSite, or the user guide.
#pragma once

#include <string>
#include <vector>

struct WebSiteTarget {
    bool ok = false;
    std::string url;  // when ok: an http, https or file address
};

// setting: the profile's value; guides: paths of the user guide to try in order, the first
// existing one serving when the setting is empty. Only http, https and file addresses pass;
// a bare absolute path becomes a file address.
WebSiteTarget ResolveWebSite(const std::string& setting, const std::vector<std::string>& guides);

// The user guide's places: installed with the program, then in the source tree of a build.
std::vector<std::string> UserGuideCandidates();
