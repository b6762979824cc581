#pragma once

#include <engine/WebView.h>

#include <string>
#include <vector>

// What a web view tells its owner, one line an event: "js URL", "finished URL", "failed URL".
inline void recordWebViewEvents(engine::WebView* view, std::vector<std::string>& events) {
    view->setJavascriptInterfaceScheme("market");
    view->setOnJSCallback(
        [&events](engine::WebView*, const std::string& url) { events.push_back("js " + url); });
    view->setOnDidFinishLoading(
        [&events](engine::WebView*, const std::string& url) { events.push_back("finished " + url); });
    view->setOnDidFailLoading(
        [&events](engine::WebView*, const std::string& url) { events.push_back("failed " + url); });
}
