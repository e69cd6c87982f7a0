#pragma once
// libcurl, loaded when the first request needs it rather than when the program starts: its TLS, SSH, LDAP and
// Kerberos libraries then cost a run that fetches nothing neither start-up time nor memory.
#include <curl/curl.h>

#include <string>

namespace engine
{

struct CurlLibrary
{
    // The library's file name as the loader finds it (its soname).
    static constexpr const char* DEFAULT_NAME = QUARRAPIN_CURL_LIBRARY;

    // The library of that name, loaded and started (curl_global_init) once for the process; null, with one log
    // line saying why, when it is missing or lacks a function used here.
    static const CurlLibrary* Load(const std::string& name = DEFAULT_NAME);

    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
};

} // namespace engine
