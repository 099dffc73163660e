"""Runs a ReaderFeed test of the Base test program with files named by the
environment (see tests/Base/ReaderFeedTest.cpp)."""

import os
import subprocess
import sys


def run_feed(tests, test_name, env_files):
    if not os.access(tests, os.X_OK):
        sys.exit("test program not built: %s" % tests)
    env = dict(os.environ)
    env.update(env_files)
    result = subprocess.run([tests, "--gtest_filter=ReaderFeed." + test_name],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.exit("ReaderFeed.%s failed (status %d)" % (test_name, result.returncode))
