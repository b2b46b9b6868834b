"""--user-data, as the desktop menu starts the window: the settings files go to the user's data
folder, $XDG_DATA_HOME/Ardvane or ~/.local/share/Ardvane, made when missing."""

import os
import subprocess
import tempfile
import unittest

from bench_link_test import ARDVANE, TIMEOUT_S


class UserDataTest(unittest.TestCase):
    def run_meter(self, environment):
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "HOME")}
        env.update(environment)
        return subprocess.run([ARDVANE, "--user-data", "--headless", "--script", "-"],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              env=env, timeout=TIMEOUT_S)

    def test_the_files_go_to_the_users_data_folder(self):
        with tempfile.TemporaryDirectory() as root:
            cases = [
                ({"XDG_DATA_HOME": os.path.join(root, "data"), "HOME": os.path.join(root, "h")},
                 os.path.join(root, "data", "Ardvane")),
                # A relative XDG_DATA_HOME is ignored, as the XDG rules say.
                ({"XDG_DATA_HOME": "relative", "HOME": os.path.join(root, "home")},
                 os.path.join(root, "home", ".local", "share", "Ardvane")),
            ]
            for environment, folder in cases:
                with self.subTest(folder=folder):
                    result = self.run_meter(environment)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(os.path.isfile(os.path.join(folder, "ardv2.INI")))


if __name__ == "__main__":
    unittest.main()
